/*
 * Routes the library's posted messages through the Qt event loop by installing a posting hook.
 */
#include "gridlib/QtEventLoop.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "gridlib/Spread.h"

namespace gridlib {

void SSUseQtEventLoop() {
    SSSetPostedMessageHook([] {
        QCoreApplication* app = QCoreApplication::instance();
        // With no application object the hook answers false, and the messages stay queued.
        if (!app) return false;
        QMetaObject::invokeMethod(app, [] { SSDispatchPostedMessages(); }, Qt::QueuedConnection);
        return true;
    });
}

}  // namespace gridlib
