// The collapsible side pane of the live and playback views: a header, one page area and a
// column of page buttons.
#pragma once

#include <QLabel>
#include <QList>
#include <QWidget>

class AdaptImage;
class BEXButton;
class QSplitter;
class QVBoxLayout;
class StretchImage;

class GButtonTop : public QLabel
{
    Q_OBJECT
public:
    GButtonTop(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    void changeStatu(bool expanded);
    void onShow();
    void onHide();
    bool isExpanded() const { return m_expanded; }
    BEXButton* arrowButton() const { return m_arrow; }
    QLabel* titleLabel() const { return m_title; }

signals:
    void sig_statuChanged(bool expanded);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_statuChanged(bool checked);

private:
    void setArrowImages(const char* side);

    bool m_expanded = true;
    StretchImage* m_middle;
    StretchImage* m_left;
    StretchImage* m_right;
    QLabel* m_title;
    BEXButton* m_arrow;
};

class GMiddleView : public QWidget
{
    Q_OBJECT
public:
    explicit GMiddleView(QWidget* parent = nullptr);
    void setMidView(QWidget* page);
    void changeStatu(bool expanded);
    QWidget* currentPage() const { return m_page; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_background;
    QWidget* m_page = nullptr;
    StretchImage* m_lineLeft;
    StretchImage* m_lineMiddle;
    StretchImage* m_lineRight;
};

class GButtonDown : public QWidget
{
    Q_OBJECT
public:
    GButtonDown(const QString& icon, const QString& text, QWidget* parent = nullptr);
    void onImageNormal();
    void onImageHover();
    void onImageSelect();
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

signals:
    void sig_SelChanged(const GButtonDown* button);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_selected = false;
    StretchImage* m_middle;
    StretchImage* m_left;
    StretchImage* m_right;
    StretchImage* m_overlay;
    AdaptImage* m_icon;
    QLabel* m_text;
};

class GatherCtrlWnd : public QWidget
{
    Q_OBJECT
public:
    struct ItemData
    {
        QString text;
        GButtonDown* button;
        QWidget* page;
    };

    explicit GatherCtrlWnd(QWidget* parent = nullptr);
    ~GatherCtrlWnd() override;

    virtual void addItem(const QString& icon, const QString& text, QWidget* widget);
    void setCurrentWidget(QWidget* widget);
    void attachSplitter(QSplitter* splitter);

    GButtonTop* header() const { return m_header; }
    GMiddleView* pageArea() const { return m_middle; }
    const QList<ItemData>& items() const { return m_items; }

signals:
    void sig_fixed(int fixedWidth);

public slots:
    void slot_fixed();

private slots:
    void slot_statuChanged(bool statu);
    void slot_SelChanged(const GButtonDown* btnSelected);

private:
    void select(const GButtonDown* button, const QWidget* page);

    GButtonTop* m_header;
    GMiddleView* m_middle;
    QList<ItemData> m_items;
    QVBoxLayout* m_column;
    StretchImage* m_leftEdge;
    StretchImage* m_rightEdge;
    QSplitter* m_splitter = nullptr;
};
