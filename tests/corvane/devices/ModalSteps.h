// Drives nested modal windows: each step waits for the active modal widget of its type and acts
// on it once; the steps run in order, also when an action opens the next modal window itself.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class ModalSteps : public QObject
{
public:
    struct Step {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> act;
    };

    explicit ModalSteps(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || m_next >= m_steps.size() || !m_steps[m_next].matches(modal))
                return;
            // Counted before it acts, and run outside this timer's slot: the action may open another
            // modal loop, in which this timer must keep firing.
            const std::size_t index = m_next++;
            QPointer<QWidget> target(modal);
            QTimer::singleShot(0, this, [this, index, target]() {
                if (target)
                    m_steps[index].act(target);
            });
        });
        m_timer.start();
    }
    bool done() const { return m_next >= m_steps.size(); }

    template <typename T>
    static Step On(std::function<void(T*)> action)
    {
        return {[](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                [action](QWidget* w) { action(qobject_cast<T*>(w)); }};
    }

private:
    QTimer m_timer;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
};
