#pragma once

#include <QString>

class QLineEdit;
class IHost;

// Reading and validating dialog fields with the framework's standard prompts. On a bad field
// the prompt is shown (exclamation icon, OK), the field gets the focus with its text selected,
// and false is returned; the value is left unchanged.
//   "Please enter a number."
//   "Please enter an integer."
//   "Please enter an integer between 1 and 10000."
//   "Please enter a number between 1 and 10."
//   "Please enter no more than 10 characters."
bool DdxDouble(IHost& host, QLineEdit* edit, double& value);
bool DdxDoubleRange(IHost& host, QLineEdit* edit, double& value, double min, double max);
bool DdxInt(IHost& host, QLineEdit* edit, int& value);
bool DdxIntRange(IHost& host, QLineEdit* edit, int& value, int min, int max);
bool DdxText(IHost& host, QLineEdit* edit, QString& value, int maxLength);

// Writing values into fields as the framework does: doubles with up to 15 significant digits.
void DdxSetDouble(QLineEdit* edit, double value);
void DdxSetInt(QLineEdit* edit, int value);
