// Wraps a label's text into lines that fit a pixel width; returns the number of lines (>= 1).
#pragma once

class QComboBox;
class QLabel;

int AdjustText(QLabel* label, int width);

// The width at which a combo box of the given height shows each of its items whole; at least
// minimum. The box's style sheet is applied first.
int ComboBoxWidthForItems(QComboBox* box, int height, int minimum);
