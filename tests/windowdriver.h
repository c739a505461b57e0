// Drives the calculator window as a user would: finds widgets by object
// name, types into fields, clicks, and answers the message boxes it opens.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "mainwindow.h"

// What a message box showed, read while it was open.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool hasDefaultButton = false;
    bool modal = false;
    QWidget *parent = nullptr;
};

class WindowDriver {
public:
    WindowDriver() : window(std::make_unique<MainWindow>())
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename T = QWidget> T *find(const char *name) const
    {
        T *widget = window->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget named %s", name);
        return widget;
    }

    QLineEdit *field(const char *name) const { return find<QLineEdit>(name); }
    QString text(const char *name) const { return field(name)->text(); }
    bool checked(const char *name) const { return find<QAbstractButton>(name)->isChecked(); }

    void click(const char *name) const
    {
        QWidget *button = find<QWidget>(name);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    // Replaces the field's text by typing, as far as its validator lets it.
    void type(const char *name, const QString &keys) const
    {
        QLineEdit *edit = field(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (QChar key : keys)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(key), Qt::NoModifier);
    }

    // Types and presses Return, which commits an acceptable text.
    void enter(const char *name, const QString &keys) const
    {
        type(name, keys);
        QTest::keyClick(field(name), Qt::Key_Return);
    }

    // Runs the action and closes, with its Close button, every box it opens.
    QList<SeenBox> boxesDuring(const std::function<void()> &action) const
    {
        QList<SeenBox> seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            seen.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                         box->defaultButton() != nullptr, box->isModal(), box->parentWidget()});
            if (QAbstractButton *close = box->button(QMessageBox::Close))
                close->click();
            else
                box->reject();
        });
        poll.start(5);
        action();
        return seen;
    }

    QList<SeenBox> clickAndCatch(const char *name) const
    {
        return boxesDuring([this, name] { click(name); });
    }

    // Clicks the button and returns the text of the one box it must open.
    QString errorFrom(const char *name) const
    {
        const QList<SeenBox> seen = clickAndCatch(name);
        if (seen.size() != 1)
            return QStringLiteral("<%1 boxes>").arg(seen.size());
        return seen.first().text;
    }

    std::unique_ptr<MainWindow> window;
};
