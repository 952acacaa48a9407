// Base of the link-menu pages (titles, tip icon, separator, description box and links), the
// description box, and the marker base of tool windows hidden with the main window.
#pragma once

#include <QLabel>

#include "corvane/views/TaskViewBase.h"

class AdaptImage;
class BEXScrollArea;
class StretchImage;

class DescriptionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit DescriptionLabel(QWidget* parent = nullptr);
    void setIcon(const QString& path);
    void setText(const QString& text);
    void adjustPos();
    int boxHeight() const { return m_boxHeight; }
    QLabel* iconLabel() const { return m_icon; }
    QLabel* textLabel() const { return m_text; }

private:
    int m_boxHeight = 99;
    StretchImage* m_left;
    StretchImage* m_middle;
    StretchImage* m_right;
    QLabel* m_icon;
    QLabel* m_text;
};

class TaskBlackViewBase : public TaskViewBase
{
    Q_OBJECT
public:
    TaskBlackViewBase(const QString& taskSubPageID, QWidget* parent = nullptr);
    void setMainTitle(const QString& text);
    void setChildTitle(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

public:
    QLabel* m_mainTitle;
    AdaptImage* m_tipIcon;
    QLabel* m_childTitle;
    QWidget* m_line;
    BEXScrollArea* m_scrollArea;
    QWidget* m_content;
    DescriptionLabel* m_description;
};

// Tool windows that disappear and reappear together with the main window inherit this.
class PopupToolHelper
{
public:
    PopupToolHelper() {}
    virtual ~PopupToolHelper() {}
    bool hiddenWithMainWindow() const { return m_hiddenWithMain; }
    void setHiddenWithMainWindow(bool hidden) { m_hiddenWithMain = hidden; }

    // Hides every visible top-level PopupToolHelper and marks it; shows the marked ones again.
    static void HideAllWithMainWindow();
    static void ShowAllWithMainWindow();

private:
    bool m_hiddenWithMain = false;
};
