#pragma once
// The text table of a scene: every scene that shows texts builds its LocalizationManager
// before anything else, the way a scene asset holds the table, so no screen, toast or label
// ever asks for a text before it exists.
namespace mc {

class LocalizationManager;

// The scene's manager: when the scene being built has none yet, one is made (object
// "LocalizationManager", bound to the scene) with the authored table loaded and the start
// language set (the stored choice, else the system's). Call inside a scene builder.
LocalizationManager* EnsureLocalizationManager();

}  // namespace mc
