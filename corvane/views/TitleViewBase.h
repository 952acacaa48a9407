// Titled page: a title area 150 high (picture, main title, tip icon, child title), a body below
// it, optionally scrolling, and OK and Cancel with their keys.
#pragma once

#include "corvane/views/FuncPageWorkLayerWidget.h"

class AdaptImage;
class BEXPushButton;
class BEXScrollArea;
class QLabel;
class StretchImage;

class TitleViewBase : public CFuncPageWorkLayerWidget
{
    Q_OBJECT
public:
    explicit TitleViewBase(QWidget* parent = nullptr, bool scroll = true);

    void setMainTitle(const QString& text);
    void setChildTitle(const QString& text);

    StretchImage* topImage() const { return m_top; }
    QWidget* body() const { return m_body; }
    QLabel* mainTitle() const { return m_mainTitle; }
    AdaptImage* tipIcon() const { return m_tipIcon; }
    QLabel* childTitle() const { return m_childTitle; }
    BEXPushButton* okButton() const { return m_ok; }
    BEXPushButton* cancelButton() const { return m_cancel; }
    BEXScrollArea* scrollArea() const { return m_scrollArea; }

public slots:
    // Both return to the previous page of the page's group by default.
    virtual void slot_Enter();
    virtual void slot_Cancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Returns to the previous page of the group.
    void RollbackGroup();

    StretchImage* m_top;
    QWidget* m_body;
    QLabel* m_mainTitle;
    AdaptImage* m_tipIcon;
    QLabel* m_childTitle;
    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
    BEXScrollArea* m_scrollArea = nullptr;
};
