"""Writes the interface art under assets/UI/."""

import ui_art as ua
import ui_widgets as uw
from svglib import Doc

TITLE = "UI"
NOTES = """
9-slice borders (left, top, right, bottom, in px) for the stretchable pieces:
Panel, PanelDark 48,48,48,56 (the soft shadow sits in the bottom border);
DialogueBox 56,56,56,64; InputField 32,32,32,32; Dropdown 32,24,80,32 (the
arrow stays in the right border); SelectFrame 48,48,48,48. Pills stretch only
sideways (their top and bottom borders add up to the full height): Button,
Button_Pressed, Button_Disabled 48,46,48,50; Toast 60,62,60,66; SliderTrack,
SliderFill, LevelBar_Back, LevelBar_Fill 24,20,24,20. The fills have the same
shape as their backs, so a horizontally filled image crops them cleanly.
Icons are 128 x 128 and sit on ButtonRound or on a Button. Text is never drawn
into these pictures: the game's font writes it. On the Logo the title goes on
the empty ribbon, centred at (512, 520), about 760 x 70 px.
Tutor_Happy / Tutor_Sad show Pip, the guide: a round bluebird in a straw hat.
"""

PIECES = [
    ("UI/Panel", 512, 512, uw.panel, "cream rounded panel"),
    ("UI/PanelDark", 512, 512, uw.panel_dark, "dark wooden panel"),
    ("UI/Button", 256, 96, uw.button, "sage pill button"),
    ("UI/Button_Pressed", 256, 96, uw.button_pressed, "pressed button (lip squashed, darker)"),
    ("UI/Button_Disabled", 256, 96, uw.button_disabled, "disabled button (grey)"),
    ("UI/ButtonRound", 128, 128, uw.button_round, "round cream button"),
    ("UI/Icon_Gold", 128, 128, uw.icon_gold, "gold coin with a note"),
    ("UI/Icon_Book", 128, 128, uw.icon_book, "collection book"),
    ("UI/Icon_Costume", 128, 128, uw.icon_costume, "onesie on a hanger"),
    ("UI/Icon_Settings", 128, 128, uw.icon_settings, "gear"),
    ("UI/Icon_Gift", 128, 128, uw.icon_gift, "gift box"),
    ("UI/Icon_Listen", 128, 128, uw.icon_listen, "ear with sound waves (focus mode)"),
    ("UI/Icon_Camp", 128, 128, uw.icon_camp, "tent and camp-fire (camp shop)"),
    ("UI/Icon_Map", 128, 128, uw.icon_map, "folded map with a flag (area shop)"),
    ("UI/Icon_Mic", 128, 128, uw.icon_mic, "microphone"),
    ("UI/Icon_Play", 128, 128, uw.icon_play, "play"),
    ("UI/Icon_Stop", 128, 128, uw.icon_stop, "stop"),
    ("UI/Icon_Close", 128, 128, uw.icon_close, "close (cross)"),
    ("UI/Icon_Lock", 128, 128, uw.icon_lock, "padlock"),
    ("UI/Icon_Check", 128, 128, uw.icon_check, "check mark"),
    ("UI/SliderTrack", 512, 40, uw.slider_track, "slider track"),
    ("UI/SliderFill", 512, 40, uw.slider_fill, "slider fill (same shape as the track)"),
    ("UI/SliderKnob", 64, 64, uw.slider_knob, "slider knob"),
    ("UI/ToggleOff", 128, 64, lambda d: uw.toggle(d, False), "toggle, off"),
    ("UI/ToggleOn", 128, 64, lambda d: uw.toggle(d, True), "toggle, on"),
    ("UI/Dropdown", 384, 80, uw.dropdown, "dropdown field with arrow"),
    ("UI/InputField", 512, 96, uw.input_field, "text input field"),
    ("UI/Toast", 512, 128, uw.toast, "toast bubble (dark, for light text)"),
    ("UI/SelectFrame", 256, 256, uw.select_frame, "selection frame, open centre"),
    ("UI/LevelBar_Back", 512, 40, uw.level_back, "level bar background"),
    ("UI/LevelBar_Fill", 512, 40, uw.level_fill, "level bar fill (same shape)"),
    ("UI/DialogueBox", 1280, 320, uw.dialogue_box, "tutorial dialogue box"),
    ("UI/Tutor_Happy", 384, 384, lambda d: ua.tutor(d, True), "guide Pip, happy"),
    ("UI/Tutor_Sad", 384, 384, lambda d: ua.tutor(d, False), "guide Pip, sad"),
    ("UI/Logo", 1024, 640, ua.logo, "title emblem without lettering; empty ribbon for the title"),
    ("UI/MenuBackground", 1920, 1080, ua.menu_background, "main menu backdrop"),
]


def build(reg):
    for path, w, h, fn, note in PIECES:
        d = Doc(w, h, sw=3.0)
        fn(d)
        reg.write(path, d, "centre", note)
