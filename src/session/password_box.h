#pragma once
// Password boxes: every character shows as "*", whatever the platform style would draw.
class QLineEdit;

namespace corvanel {

void MaskWithStars(QLineEdit* box);

}  // namespace corvanel
