// The application services of the component model, carried out with Qt.
#pragma once

namespace kestrin_qt {

// Prepares the running QApplication for the renderer: number conversions in the C locale
// (the QApplication constructor has applied the environment's locale to the process), one
// widget style on every desktop, and the window's default face.
void PrepareApplication();

// Routes the model's application services to Qt: failures that escape a handler and message
// dialogs become message boxes, a form shown modally becomes a modal window rendered from
// it, the hourglass becomes the override cursor, the beep the desktop's beep.
void InstallApplicationHooks();

}  // namespace kestrin_qt
