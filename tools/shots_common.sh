# Shared by the headless screenshot scripts (sourced, not run, from the repository's root).
# mc_headless_shots BUILD_DIR builds the game (Release) in BUILD_DIR, sets build to that folder
# and out to docs/screenshots (made when missing), and has the game draw offscreen, without
# sound, in English.
mc_headless_shots() {
    build="$1"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j6 --target meadow-choir >/dev/null
    out="$PWD/docs/screenshots"
    mkdir -p "$out"
    export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LANGUAGE=en LANG=en_US.UTF-8
}
