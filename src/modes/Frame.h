#pragma once

// The main frame as the mode dialogs see it.
class IFrame {
public:
    virtual ~IFrame() = default;

    virtual int Mode() const = 0;
    virtual void SetMode(int mode) = 0;
    // Creates the dialog of the current mode and retires the live one.
    virtual void SwitchMode() = 0;
    // True once Exit has begun; a mode dialog being destroyed then tells the frame to end.
    virtual bool IsClosing() const = 0;
    virtual void Exit() = 0;
    // Writes "Config"/"Mode" and ends the application; later calls do nothing.
    virtual void EndFrame() = 0;
};
