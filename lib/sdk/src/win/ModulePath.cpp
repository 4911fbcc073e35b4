#include "win/ModulePath.h"

// The linker's symbol for the first byte of the image this object ends up in.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace win {

std::optional<std::wstring> try_module_file_name(HMODULE module) {
    return detail::query_growing([module](wchar_t* buffer, DWORD capacity) {
        return ::GetModuleFileNameW(module, buffer, capacity);
    });
}

HMODULE current_module() noexcept {
    return reinterpret_cast<HMODULE>(&__ImageBase);
}

} // namespace win
