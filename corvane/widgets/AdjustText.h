// Wraps a label's text into lines that fit a pixel width; returns the number of lines (>= 1).
#pragma once

class QLabel;

int AdjustText(QLabel* label, int width);
