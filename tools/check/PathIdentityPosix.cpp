#include "PathIdentity.h"

#include <system_error>

namespace check {
namespace fs = std::filesystem;
namespace {

// `path` as the system resolves it as far as it exists, without a trailing
// separator; as written where it cannot be examined.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    if (error) {
        resolved = path.lexically_normal();
    }
    if (!resolved.has_filename() && resolved.has_relative_path()) {
        resolved = resolved.parent_path();
    }
    return resolved;
}

} // namespace

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    // One folder under two names that no link explains (a bind mount).
    if (fs::equivalent(a, b, error) && !error) {
        return true;
    }
    return Resolved(a) == Resolved(b);
}

} // namespace check
