/*
 * Passes registrations on to the host interfaces; a messaging listener goes under the plugin
 * handle that InitHost stores, so InitHost has to run first.
 */
#include "SFSE/Interfaces.h"

#include "SFSE/API.h"
#include "SFSE/Logger.h"

namespace SFSE {

bool MessagingInterface::RegisterListener(EventCallback callback, const char* sender) const {
    const bool registered = register_listener(GetPluginHandle(), sender, callback);
    if (!registered) {
        log::error("Failed to register messaging listener for {}", sender);
    }
    return registered;
}

bool MenuInterface::RegisterMenuCallback(MenuCallback callback) const {
    return register_callback(callback);
}

} // namespace SFSE
