// The release calls of the owners in win/UniqueAny.h, which declares them
// without Windows types.

#include "win/Handle.h"

#include <type_traits>

namespace win::detail {

static_assert(std::is_same_v<HANDLE, void*>, "the owners hold handles as void*");

void close_handle(void* handle) noexcept {
    ::CloseHandle(handle);
}

void unmap_view(void* view) noexcept {
    ::UnmapViewOfFile(view);
}

} // namespace win::detail
