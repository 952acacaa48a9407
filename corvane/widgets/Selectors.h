// Page selector with a column of page buttons, and the popup grid of split-screen layouts.
#pragma once

#include <QLabel>
#include <QList>
#include <QMenu>
#include <QWidget>

#include "corvane/widgets/BEXWidgets.h"

class QGridLayout;

class ShortCutButton : public QWidget
{
    Q_OBJECT
public:
    ShortCutButton(int index, const QString& iconPath, const QString& text, QWidget* parent = nullptr);
    ~ShortCutButton() override;
    void onNormal();
    void onHover();
    void onSelect();
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    int index() const { return m_index; }
    BEXButton* mainButton() const { return m_button; }
    QLabel* topCorner() const { return m_top; }
    QLabel* bottomCorner() const { return m_bottom; }

signals:
    void sig_select(const ShortCutButton* button);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private slots:
    void slot_clicked(bool checked);

private:
    void placeCorners();

    BEXButton* m_button;
    QLabel* m_top;
    QLabel* m_bottom;
    bool m_selected = false;
    int m_index;
};

class ShortCutWnd : public QLabel
{
    Q_OBJECT
public:
    struct ItemData
    {
        ShortCutButton* button;
        QWidget* page;
        bool fixedWidth;
        bool fixedHeight;
    };

    explicit ShortCutWnd(QWidget* parent = nullptr);
    ~ShortCutWnd() override;
    void addItem(const QString& iconPath, QString text, QWidget* page, int fixedWidth, int fixedHeight);
    bool selectItem(int index);
    const QList<ItemData>& items() const { return m_items; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_SelectChanged(const ShortCutButton* button);

private:
    QLabel* m_background;
    QList<ItemData> m_items;
};

class VideoGridSelectButton : public BEXButton
{
    Q_OBJECT
public:
    explicit VideoGridSelectButton(int windowCount, QWidget* parent = nullptr);
    int windowCount() const { return m_count; }

signals:
    void sig_select(int windowCount);

private slots:
    void slot_clicked(bool checked);

private:
    int m_count;
};

class VideoGridSelectBox : public QMenu
{
    Q_OBJECT
public:
    VideoGridSelectBox(int columns, QWidget* parent = nullptr);
    void addItem(const QString& image, int windowCount);
    QList<VideoGridSelectButton*> buttons() const { return m_buttons; }

signals:
    void sig_select(int windowCount);

private slots:
    void slot_select(int windowCount);

private:
    QGridLayout* m_grid;
    int m_columns;
    QList<VideoGridSelectButton*> m_buttons;
};
