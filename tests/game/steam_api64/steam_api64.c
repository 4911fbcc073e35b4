/* A stand-in for the Steam client library: the plugin only asks whether a
   module of this name is loaded, to pick the Steam address-library file. */
__declspec(dllexport) int SteamAPI_Init(void) { return 1; }
