#pragma once
// The one way a screen hands over to the next: loading a scene by number replaces the current one.
// An instance carries no state, so any instance serves; layouts bind buttons to it with a number.
namespace screens {

class SceneChange {
public:
    // Switches at the end of the current frame (the last request of a frame wins).
    void SenceChange(int senceId);

    static void Register();
};

}  // namespace screens
