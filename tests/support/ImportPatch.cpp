#include "ImportPatch.h"

#include "WideText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace test_support {
namespace {

template <class T> T* at_rva(HMODULE module, DWORD rva) {
    return reinterpret_cast<T*>(reinterpret_cast<std::uint8_t*>(module) + rva);
}

void* swap_slot(IMAGE_THUNK_DATA* slot, void* replacement) {
    DWORD old_protect = 0;
    if (!VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), PAGE_READWRITE,
                        &old_protect)) {
        return nullptr;
    }
    void* previous = reinterpret_cast<void*>(slot->u1.Function);
    slot->u1.Function = reinterpret_cast<ULONGLONG>(replacement);
    VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), old_protect, &old_protect);
    FlushInstructionCache(GetCurrentProcess(), &slot->u1.Function, sizeof(slot->u1.Function));
    return previous;
}

// A null text reads as empty.
std::string utf8_or_empty(const wchar_t* text) {
    return text == nullptr ? std::string{} : to_utf8(text);
}

int WINAPI printing_message_box(HWND, LPCWSTR text, LPCWSTR caption, UINT) {
    const std::string body = utf8_or_empty(text);
    if (caption == nullptr) {
        std::fprintf(stderr, "MessageBoxW body=<%s> caption=(null)\n", body.c_str());
    } else {
        std::fprintf(stderr, "MessageBoxW body=<%s> caption=<%s>\n", body.c_str(),
                     utf8_or_empty(caption).c_str());
    }
    std::fflush(stderr);
    return IDOK;
}

int WINAPI failing_multi_byte_to_wide_char(UINT, DWORD, LPCCH, int, LPWSTR, int) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
}

HMODULE WINAPI module_handle_without_api_sets(LPCSTR name) {
    if (name != nullptr && _strnicmp(name, "api-ms-", 7) == 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return GetModuleHandleA(name);
}

} // namespace

void* patch_import(HMODULE module, const char* dll, const char* function, void* replacement) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = at_rva<const IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew));
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) {
        return nullptr;
    }

    void* previous = nullptr;
    for (auto* descriptor = at_rva<IMAGE_IMPORT_DESCRIPTOR>(module, directory.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        if (_stricmp(at_rva<const char>(module, descriptor->Name), dll) != 0) {
            continue;
        }
        // The name table stays intact after binding; the address table is what
        // the calls go through. Without a name table the names cannot be read.
        if (descriptor->OriginalFirstThunk == 0) {
            continue;
        }
        auto* name = at_rva<IMAGE_THUNK_DATA>(module, descriptor->OriginalFirstThunk);
        auto* slot = at_rva<IMAGE_THUNK_DATA>(module, descriptor->FirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) {
                continue;
            }
            const auto* by_name = at_rva<const IMAGE_IMPORT_BY_NAME>(
                module, static_cast<DWORD>(name->u1.AddressOfData));
            if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), function) == 0) {
                void* old = swap_slot(slot, replacement);
                if (previous == nullptr) {
                    previous = old;
                }
            }
        }
    }
    return previous;
}

bool capture_message_boxes(HMODULE module) {
    return patch_import(module, "user32.dll", "MessageBoxW",
                        reinterpret_cast<void*>(&printing_message_box)) != nullptr;
}

bool hide_api_set_names(HMODULE module) {
    return patch_import(module, "kernel32.dll", "GetModuleHandleA",
                        reinterpret_cast<void*>(&module_handle_without_api_sets)) != nullptr;
}

bool fail_multi_byte_to_wide_char(HMODULE module) {
    return patch_import(module, "kernel32.dll", "MultiByteToWideChar",
                        reinterpret_cast<void*>(&failing_multi_byte_to_wide_char)) != nullptr;
}

} // namespace test_support
