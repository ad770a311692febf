// Start-up's settings and menu marks, and shut-down releasing everything the
// program holds, from wherever it is reached.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/host.h"
#include "interact/focus.h"
#include "menu_test_support.h"
#include "picture/fontutil.h"
#include "program_test.h"

namespace {

// Checks what start-up and ShutDown leave behind by reading the program's globals, the frame
// window's menu and the GDI handles directly. SetUp gives each test a fresh program. The two tests
// that alter the menu, the sound hardware or the handler slots then call FreshProgram a second
// time, to see what start-up makes of that state. The last test fills the shared slots, keeps
// copies of the handles, calls ShutDown and asks Windows whether the objects still exist. The menu
// hangs on the parent of theWindow, so menu queries and commands go through GetParent.
HMENU FrameMenu() { return GetMenu(GetParent(theWindow)); }
UINT State(UINT id) { return GetMenuState(FrameMenu(), id, MF_BYCOMMAND); }
// With no buffer, GetObject returns the size it would need, and 0 for a handle that no longer
// names an object. One test therefore serves fonts, bitmaps and the palette alike.
bool Alive(HGDIOBJ h) { return GetObject(h, 0, NULL) != 0; }
LRESULT AnyHandler(HWND, UINT, WPARAM, LPARAM) { return 0; }

class StartUpTest : public ProgramTest {
protected:
    void SetUp() override { menutest::FreshProgram(); }
    // The last test ends after a ShutDown, with no contexts and no palette, so the fresh start
    // here hands the next test a running program.
    void TearDown() override {
        pictures.reset();
        menutest::FreshProgram();
    }
    std::unique_ptr<menutest::TestPictures> pictures;
};

TEST_F(StartUpTest, SettingsAndMenuMarksWithASoundDevice) {
    ASSERT_NE(gSoundDevice, 0u) << "the headless host has sound";
    EXPECT_EQ(gSound, 1);
    EXPECT_EQ(gVoice, 1);
    EXPECT_EQ(speedFactor, 2);
    EXPECT_EQ(gMenusEnabled, 1);
    EXPECT_EQ(gNextAnimation, 0);
    EXPECT_NE(offScreenDC, nullptr);
    EXPECT_NE(backdropDC, nullptr);
    EXPECT_EQ(sfont, 0);
    EXPECT_EQ(mfont, 1);
    EXPECT_EQ(lfont, 2);
    EXPECT_EQ(wfont, 3);
    EXPECT_EQ(bfont, 11);
    EXPECT_NE(gFont[sfont], nullptr);
    struct Mark {
        UINT id;
        bool checked;
    } marks[] = {{103, true}, {104, false}, {105, false}, {110, true}, {111, false}, {112, true}, {113, false}};
    for (const Mark &m : marks) {
        EXPECT_EQ((State(m.id) & MF_CHECKED) != 0, m.checked) << m.id;
        EXPECT_EQ(State(m.id) & (MF_GRAYED | MF_DISABLED), 0u) << m.id;
    }
}

TEST_F(StartUpTest, WithoutASoundDeviceTheProgramRunsSilent) {
    // SetUp's start-up has already marked this menu, 112 among others. Clearing 103 to 113 makes
    // the marks read below the work of the second start-up alone.
    for (UINT id = 103; id <= 113; ++id) { // the marks as the menu resource has them
        CheckMenuItem(FrameMenu(), id, MF_UNCHECKED);
        EnableMenuItem(FrameMenu(), id, MF_ENABLED);
    }
    // The hardware is missing only while FreshProgram runs. It is back before the first check, so
    // later start-ups find a sound device again.
    w16::host::setSoundHardware(false);
    menutest::FreshProgram();
    w16::host::setSoundHardware(true);
    EXPECT_EQ(gSoundDevice, 0u);
    EXPECT_EQ(gSound, 0);
    EXPECT_EQ(gVoice, 0);
    struct Mark {
        UINT id;
        bool checked, greyed;
    } marks[] = {{103, true, false}, {110, false, false}, {111, false, false}, {112, false, true}, {113, false, true}};
    for (const Mark &m : marks) {
        EXPECT_EQ((State(m.id) & MF_CHECKED) != 0, m.checked) << m.id;
        // Both bits are compared at once, so a greyed item must carry MF_GRAYED and MF_DISABLED
        // together; one of them alone fails.
        EXPECT_EQ(State(m.id) & (MF_GRAYED | MF_DISABLED), m.greyed ? UINT(MF_GRAYED | MF_DISABLED) : 0u) << m.id;
    }
    // and the Sound commands change nothing but stopping the theme
    SendMessage(GetParent(theWindow), WM_COMMAND, 110, 0);
    EXPECT_EQ(gSound, 0);
    EXPECT_EQ(State(110) & MF_CHECKED, 0u);
}

TEST_F(StartUpTest, StartUpEmptiesEverySlot) {
    HANDLERPROC *slots[] = {&gWindowHandler, &gActivateProc, &gSetFocusProc, &gKillFocusProc, &gKeyProc,
                            &gCharProc,      &gContentProc,  &gUpdateProc,   &gAnimationProc};
    // The slots are filled first, so that a null afterwards shows start-up cleared them and not
    // that they were never set.
    for (HANDLERPROC *slot : slots) *slot = AnyHandler;
    gNextAnimation = 500;
    menutest::FreshProgram();
    for (HANDLERPROC *slot : slots) EXPECT_EQ(*slot, nullptr);
    EXPECT_EQ(gNextAnimation, 0);
}

// Everything a screen can leave behind: pictures in every shared slot, a
// menu with its rectangle list, a frame with its saved pixels.
TEST_F(StartUpTest, ShutDownReleasesEverythingAndToleratesWhatIsGone) {
    pictures = std::make_unique<menutest::TestPictures>();
    pictures->Put("SMALL.PCX", menutest::Squares(40, 30));
    HDC hdc = GetDC(theWindow);
    SwitchScreen(hdc, 2, 1000, 0);
    PICDATA *slots[] = {&beadPicData, &digitPicData, &IconPicData, &animPicData, &cardPicData, &backingPicData};
    for (PICDATA *p : slots) PCXtoPicData(hdc, "SMALL.PCX", NULL, p, TRUE);
    ReleaseDC(theWindow, hdc);
    // A focus list of one entry is built by hand so that FocusHighlight has a frame to draw and
    // pixels to save; the saved bitmap is collected below.
    nFocus = 1;
    focusList[1] = 2 | 0x1200;
    gChoice = -1;
    FocusHighlight(theWindow, 1);

    // The handles are copied now because ShutDown clears the globals and picture slots that hold
    // them.
    std::vector<HGDIOBJ> objects(gFont, gFont + NFONTS);
    for (PICDATA *p : slots) objects.insert(objects.end(), {p->hPicBitmap, p->hMaskBitmap});
    objects.insert(objects.end(), {offScreen.hPicBitmap, backdrop.hPicBitmap, gFocusSave.hSaveBitmap, ghPalette});
    // A null handle, such as that of a picture without a mask, would fail the Alive check below.
    std::erase(objects, nullptr);
    // The floor of 18 keeps the test from passing on a list that is nearly empty.
    ASSERT_GE(objects.size(), 18u);
    for (HGDIOBJ h : objects) ASSERT_TRUE(Alive(h));
    HDC contexts[] = {offScreenDC, backdropDC};
    const UINT device = gSoundDevice;
    ASSERT_NE(rectData, 0);

    ShutDown();
    for (HGDIOBJ h : objects) EXPECT_FALSE(Alive(h)) << "object " << h << " is still there";
    // DeleteDC fails on a context that has already been deleted, so success here means ShutDown
    // left it open.
    for (HDC dc : contexts) EXPECT_FALSE(DeleteDC(dc)) << "a context is still there";
    MCI_GENERIC_PARMS parms = {};
    // A stop command sent to a closed device number returns an error, hence any non-zero result is
    // the right one.
    EXPECT_NE(mciSendCommand(device, MCI_STOP, MCI_WAIT, &parms), 0u) << "the sound device is still open";
    EXPECT_EQ(rectData, 0);
    EXPECT_EQ(offScreenDC, nullptr);
    EXPECT_EQ(backdropDC, nullptr);
    EXPECT_EQ(ghPalette, nullptr);
    EXPECT_EQ(gSoundDevice, 0u);
    for (PICDATA *p : slots) EXPECT_EQ(p->hPicBitmap, nullptr);

    // once more, with nothing left, and before anything was ever loaded
    ShutDown();
    menutest::FreshProgram();
    ShutDown();
    EXPECT_EQ(offScreenDC, nullptr);
    gChoice = 0;
}

} // namespace
