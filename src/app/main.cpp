/*
 * Returns a non-negative early answer as the exit code, else runs CCalcApp.
 */
#include "app/CalcApp.h"

int main(int argc, char** argv) {
    if (const int answered = CCalcApp::AnswerWithoutDisplay(argc, argv); answered >= 0) {
        return answered;
    }
    CCalcApp app(argc, argv);
    return app.Run();
}
