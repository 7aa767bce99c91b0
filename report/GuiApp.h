#pragma once
// Fonts, painters and the preview need Qt's GUI application object. The host has made one when
// it runs with a window; a program without one (a batch export, a test) gets one made here.
void EnsureGuiApplication();
