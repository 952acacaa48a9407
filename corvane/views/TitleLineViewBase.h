// Titled page with a fading horizontal line under the title.
#pragma once

#include "corvane/views/TitleViewBase.h"

class TitleLineViewBase : public TitleViewBase
{
    Q_OBJECT
public:
    explicit TitleLineViewBase(QWidget* parent = nullptr, bool scroll = true);
    QLabel* line() const { return m_line; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_line;
};
