#include "platform/Application.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace trev {
namespace {
QPointer<QWidget>& MainForm() {
    static QPointer<QWidget> form;
    return form;
}
}  // namespace

QWidget* MainFormWindow() { return MainForm().data(); }

void SetMainFormWindow(QWidget* form) { MainForm() = form; }

std::string ApplicationTitle() { return QGuiApplication::applicationDisplayName().toStdString(); }

}  // namespace trev
