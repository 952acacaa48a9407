// Hyperlink-like buttons that carry a page's command string, and boards that group an icon, a
// main link and wrapped rows of child links.
#pragma once

#include <QList>
#include <QString>

#include "corvane/widgets/BEXWidgets.h"

class QLabel;

class LinkButton : public BEXButton
{
    Q_OBJECT
public:
    explicit LinkButton(const QString& cmdID, QWidget* parent = nullptr);
    LinkButton(const QString& text, const QString& cmdID, QWidget* parent = nullptr);

    QString CMDID() const { return m_cmdID; }
    void setCMDID(const QString& cmdID) { m_cmdID = cmdID; }
    // Store the hover or the normal style; apply it now when asked.
    void setEnterStyle(const QString& style, bool apply);
    void setLeaveStyle(const QString& style, bool apply);

signals:
    void sig_CMDIDSel(QString cmdID);

public slots:
    void slClicked(bool checked);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void init();
    void setHovered(bool hovered);

    QString m_cmdID;
    QString m_enterStyle;
    QString m_leaveStyle;
};

class LinkBoard : public BEXButton
{
    Q_OBJECT
public:
    explicit LinkBoard(QWidget* parent = nullptr);

    void setIcon(const QString& path);
    void setMainLink(const QString& cmdID, const QString& text);
    void addChildLink(const QString& cmdID, const QString& text);
    // Lays out the inside for the given width (the third argument) and sets the shown height.
    void resizeItem(int x, int y, int width, int height);
    void resizeItem(const QRect& rect) { resizeItem(rect.x(), rect.y(), rect.width(), rect.height()); }
    int showHeight() const { return m_showHeight; }

    QLabel* icon() const { return m_icon; }
    LinkButton* mainLink() const { return m_mainLink; }
    const QList<LinkButton*>& childLinks() const { return m_children; }
    const QList<QLabel*>& separators() const { return m_separators; }

signals:
    void sig_CMDIDSel(QString cmdID);

public slots:
    void slClicked(bool checked);

private:
    QLabel* m_icon;
    LinkButton* m_mainLink;
    QList<LinkButton*> m_children;
    QList<QLabel*> m_separators;
    int m_showHeight = 0;
};
