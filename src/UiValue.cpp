/*
 * Releases managed values through a function pointer, which the one-argument form looks up once
 * and keeps.
 */
#include "UiValue.h"

#include "GameAddress.h"

void ReleaseUiValue(UiValue& value, UiReleaseValueFn release) noexcept {
    if (IsManaged(value.type)) {
        release(value.object_interface, &value, value.word);
        value.object_interface = nullptr;
    }
    // Without bit 0x40, a second release calls nothing.
    value.type = 0;
}

void ReleaseUiValue(UiValue& value) noexcept {
    if (!IsManaged(value.type)) {
        // Null is never called here, since the value is not managed.
        ReleaseUiValue(value, nullptr);
        return;
    }
    static const auto address = ResolveGameAddress(GameId::UiReleaseValue);
    ReleaseUiValue(value, reinterpret_cast<UiReleaseValueFn>(address));
}
