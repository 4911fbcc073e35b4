#pragma once

// Ownership of the UI values the plugin makes, so that the game's release runs
// on every path out of a scope, unwinding included. Platform-free.

#include "GameTypes.h"

/// A managed value (tag bit 0x40) goes back to the game through `release`, then
/// loses its interface and tag; any other value loses its tag alone.
void ReleaseUiValue(UiValue& value, UiReleaseValueFn release) noexcept;

/// ReleaseUiValue with the game's own UiReleaseValue, resolved on first need.
void ReleaseUiValue(UiValue& value) noexcept;

/// Holds one UiValue (all zero unless given) and releases it when it goes.
class ScopedUiValue {
public:
    using Releaser = void (*)(UiValue&) noexcept;

    explicit ScopedUiValue(const UiValue& initial = {},
                           Releaser releaser = &ReleaseUiValue) noexcept
        : value_(initial), releaser_(releaser) {}
    ~ScopedUiValue() { releaser_(value_); }

    ScopedUiValue(const ScopedUiValue&) = delete;
    ScopedUiValue& operator=(const ScopedUiValue&) = delete;

    [[nodiscard]] UiValue& get() noexcept { return value_; }
    [[nodiscard]] const UiValue& get() const noexcept { return value_; }

private:
    UiValue value_;
    Releaser releaser_;
};
