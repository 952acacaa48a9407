// Titled page with a fading horizontal line at y = 140.
#pragma once

#include "corvane/views/TitleViewBase.h"

class TitleLineViewBase : public TitleViewBase
{
    Q_OBJECT
public:
    explicit TitleLineViewBase(QWidget* parent = nullptr, bool flag = true);
    QWidget* line() const { return m_line; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_line;
};
