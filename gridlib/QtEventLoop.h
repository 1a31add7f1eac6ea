// The library's posted messages through the Qt event loop: after
// SSUseQtEventLoop, a message posted with SSPostMessage reaches its window
// when the event loop next runs (QCoreApplication::processEvents, exec),
// after the events already queued. Call it once, when the program readies
// the library (beside SpreadSheetProc(nullptr, 0, 0, 0)); it may be called
// again and before the application object exists (messages posted while
// there is none wait for the first post made while there is one).
#pragma once

namespace gridlib {

void SSUseQtEventLoop();

}  // namespace gridlib
