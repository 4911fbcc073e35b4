// Stands in for Steam's client library: its presence in the process is what
// marks the game as the Steam build.
extern "C" __declspec(dllexport) int stillfront_test_steam_marker() {
    return 1;
}
