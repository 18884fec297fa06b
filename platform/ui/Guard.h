#pragma once
// Qt's own libraries are built without exception tables, so an exception must
// never pass through Qt's frames. Wherever Qt calls our code for the user (an
// action, a button, a signal handler, an event override), the code runs inside
// this guard: an error is shown in the error box, the action ends where it
// failed and the program goes on.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

// Runs action; whatever it throws is shown over owner's window (the active
// window when there is none). False when it failed.
bool runGuarded(QWidget *owner, const std::function<void()> &action);

// Shows the exception being handled; for a catch block that ends an action.
void showCurrentException(QWidget *owner);

// A slot for connect() that runs f through runGuarded. It takes as many of the
// signal's arguments as f does.
template <class F>
class Guarded {
public:
    Guarded(QWidget *owner, F f) : m_owner(owner), m_f(std::move(f)) {}
    template <class... A>
    auto operator()(A &&...args) -> decltype(std::declval<F &>()(std::forward<A>(args)...), void())
    {
        runGuarded(m_owner, [&] { m_f(std::forward<A>(args)...); });
    }

private:
    QPointer<QWidget> m_owner;
    F m_f;
};

template <class F>
Guarded<F> guarded(QWidget *owner, F f)
{
    return Guarded<F>(owner, std::move(f));
}

// A method of owner as a guarded slot: guarded(this, &Tfrm_Main::Rendez).
template <class W, class R, class... P>
auto guarded(W *owner, R (W::*method)(P...))
{
    return guarded(owner, [owner, method](P... args) { (owner->*method)(args...); });
}
