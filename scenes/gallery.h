#pragma once
// The widget gallery ("--scene gallery"): every widget, tween and animation of the game's UI
// on one screen, in the game's look, for screenshots and for trying them by hand.
//
// It writes what the player does to the log, so scripted checks can follow it:
//   "gallery: rect <widget> <x> <y> <w> <h>"  where the widgets are (window pixels), once laid
//                                             out and again after the window changes size
//   "gallery: ready"                          after the rectangles
//   "gallery: item <i> <x> <y> <w> <h>"       the open dropdown list's entries
//   "gallery: name focused", "gallery: name left"  the name field takes / gives up the keyboard
//   "gallery: name=<text>"                    every change of the name field
//   "gallery: slider=<value>"                 every change of the volume slider (2 decimals)
//   "gallery: dropdown=<index> <option>"      a resolution chosen
//   "gallery: toggle=<on|off>", "gallery: click=<button>", "gallery: escape"
namespace mc {

void RegisterGalleryScene(int buildIndex);

}  // namespace mc
