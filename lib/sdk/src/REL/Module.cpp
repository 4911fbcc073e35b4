#include "REL/Module.h"

#include "REL/ImportTable.h"
#include "REL/SectionScan.h"
#include "REL/VersionResource.h"
#include "SFSE/ConstantMutex.h"
#include "SFSE/ReportAndFail.h"
#include "win/ModulePath.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <vector>
#include <windows.h>

namespace REL {
namespace {

constexpr DWORD process_path_capacity = MAX_PATH + 1;
constexpr std::uint64_t base_flag_bits = 0x3;

std::wstring executable_file_name() {
    auto name = win::try_module_file_name(nullptr);
    if (!name) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "GetModuleFileNameW");
    }
    return std::move(*name);
}

// Only the US-English Unicode string table is consulted; the fixed version
// record would need no parsing, but the address library is named after the
// text.
Version read_product_version(const std::wstring& file_name) {
    const DWORD size = ::GetFileVersionInfoSizeW(file_name.c_str(), nullptr);
    if (size == 0) {
        throw std::runtime_error(std::string(module_message(version_resource_errc::no_resource)));
    }
    std::vector<std::byte> block(size);
    if (!::GetFileVersionInfoW(file_name.c_str(), 0, size, block.data())) {
        throw std::runtime_error("the version resource of the game's executable cannot be read");
    }
    void* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\ProductVersion", &value,
                          &length) ||
        value == nullptr) {
        throw std::runtime_error(
            std::string(module_message(version_resource_errc::no_product_version)));
    }
    // The reported length may or may not count the terminating zero,
    // depending on the resource compiler; the text ends at the first zero.
    std::u16string_view text(static_cast<const char16_t*>(value), length);
    text = text.substr(0, text.find(u'\0'));
    return parse_product_version(text);
}

// Guards the registry: any thread may ask for any base.
constinit SFSE::detail::constant_mutex registry_lock;

std::map<std::uint64_t, Module>& registry() {
    static std::map<std::uint64_t, Module> modules;
    return modules;
}

} // namespace

std::string_view process_path() {
    // One buffer a thread, so that no call rewrites the text another thread is
    // reading. Trivially destructible: nothing runs at a thread's exit.
    thread_local char buffer[process_path_capacity];
    const DWORD length = ::GetModuleFileNameA(nullptr, buffer, process_path_capacity);
    if (length == 0) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "GetModuleFileNameA");
    }
    return {buffer, length};
}

Module::Module(std::uint64_t module_base) {
    if (module_base == 0) {
        ReportAndFail("failed to initializing module info with null module base");
    }
    base = module_base;
    const auto headers = loaded_image_headers(base);
    image_size = REL::image_size(headers);
    segments = scan_sections(headers, base);
    filename = executable_file_name();
    version = read_product_version(filename);
}

std::vector<std::string_view> Module::imported_modules() const {
    // The loader maps the whole image, SizeOfImage bytes from its base.
    return REL::imported_modules({reinterpret_cast<const std::byte*>(base), image_size});
}

const Module& Module::get(std::uint64_t module_base) {
    const std::uint64_t key = module_base & ~base_flag_bits;
    // Held while a description is built too, so that two threads asking for
    // the same new base build it once.
    const std::lock_guard lock(registry_lock);
    auto& modules = registry();
    if (const auto found = modules.find(key); found != modules.end()) {
        return found->second;
    }
    // Built in place: a constructor that throws leaves no entry behind.
    return modules.try_emplace(key, key).first->second;
}

const Module& Module::get() {
    // Any thread may be the first to resolve an ID: after the first success
    // the executable's entry is read without the registry's lock. The local
    // static's initialisation is retried when the description throws.
    static const Module& executable =
        get(reinterpret_cast<std::uint64_t>(::GetModuleHandleW(nullptr)));
    return executable;
}

} // namespace REL
