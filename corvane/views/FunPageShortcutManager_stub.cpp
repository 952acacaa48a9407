// Stand-in until the function pages are built: a registry without pages.
#include "corvane/views/FunPageShortcutManager.h"

CFunPageShortcutManager::CFunPageShortcutManager() = default;
CFunPageShortcutManager::~CFunPageShortcutManager() = default;
void CFunPageShortcutManager::ExecuteShortcut(unsigned int, unsigned int, _tagFunc_Page_Jump_Param) {}
void CFunPageShortcutManager::ExecuteShortcut(unsigned int) {}
