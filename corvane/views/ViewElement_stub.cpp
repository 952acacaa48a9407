// Stand-in until the view framework is built: a plain view record.
#include "corvane/views/ViewElement.h"

CViewElement::CViewElement() = default;
CViewElement::~CViewElement() = default;

bool CViewElement::IsTabbedMode() const { return m_mode == MODE_TAB; }
bool CViewElement::IsShowView() const { return m_state == STATE_SHOW; }
bool CViewElement::IsHideView() const { return m_state == STATE_HIDE; }
bool CViewElement::IsFullScreen() const { return m_state == STATE_FULLSCREEN; }
bool CViewElement::IsUnknown() const { return m_state == STATE_UNKNOWN; }
