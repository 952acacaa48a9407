// Stand-in until the function pages are built: no page is registered.
#include "corvane/views/FunPageShortcutManager.h"

CShortcutIterator::CShortcutIterator(unsigned int shortcutID)
    : m_shortcutID(shortcutID)
{
}
CShortcutIterator::~CShortcutIterator() = default;
bool CShortcutIterator::HasItem() const
{
    return false;
}
