/*
 * Shows the calculator window with its context menu until the application quits.
 */
#include <QApplication>

#include "contextmenu.h"
#include "mainwindow.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MainWindow window;
    addContextMenu(&window);
    window.show();
    return app.exec();
}
