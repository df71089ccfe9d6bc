#!/usr/bin/env python3
"""The layer check refuses each kind of wrong include and passes a tree that keeps the order."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "check_layers.py")

# (file, its text, whether the check must refuse it)
CASES = [
    ("core/wallet.cpp", '#include "platform/runtime/log.h"\n#include "core/wallet.h"\n', False),
    ("world/player.cpp", '#include "voice/sound_manager.h"\n', False),
    ("scenes/main.cpp", '#include "game/game_manager.h"\n', False),
    ("platform/audio/audio_system.cpp", '#include "platform/audio/detail/audio_engine.h"\n#include <SDL.h>\n', False),
    ("core/wallet.cpp", '#include "screens/ui_manager.h"\n', True),
    ("voice/sound_manager.cpp", '#include "world/player.h"\n', True),
    ("world/player.cpp", '#include "game/game_manager.h"\n', True),
    ("platform/ui/ui_text.cpp", '#include "core/wallet.h"\n', True),
    ("core/wallet.cpp", "#include <SDL.h>\n", True),
    ("world/camera_controller.cpp", "#include <box2d/box2d.h>\n", True),
    ("platform/input/input.cpp", '#include "platform/render/detail/render_backend.h"\n', True),
    ("screens/ui_manager.cpp", '#include "platform/audio/sdl/sdl_audio_output.h"\n', True),
]


def run_case(rel, text):
    with tempfile.TemporaryDirectory() as root:
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path))
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        r = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return r.returncode, r.stdout


def main():
    failed = 0
    for rel, text, refuse in CASES:
        code, out = run_case(rel, text)
        if (code != 0) != refuse:
            print(f"FAIL {rel}: {text.strip()!r} gave exit {code}, expected {'a refusal' if refuse else 'a pass'}\n{out}")
            failed += 1
        elif refuse and rel not in out:
            print(f"FAIL {rel}: the refusal does not name the file\n{out}")
            failed += 1
    print(f"{len(CASES) - failed}/{len(CASES)} layer cases as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
