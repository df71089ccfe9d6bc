/*
 * Holds one process-wide quit flag, which stays set until Engine::Shutdown clears it through
 * ResetQuit.
 */
#include "platform/runtime/application.h"

namespace mc {

namespace {
bool g_quitRequested = false;
}  // namespace

void Application::Quit() {
    g_quitRequested = true;
}
bool Application::QuitRequested() {
    return g_quitRequested;
}
void Application::ResetQuit() {
    g_quitRequested = false;
}

}  // namespace mc
