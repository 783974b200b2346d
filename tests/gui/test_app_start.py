"""Start-up and end of the program in a real window system: the missing-file notice,
the main window after it, the window manager's close, end signals from the first
instant, and a start without display."""

import os
import signal
import subprocess

import harness

MISSING = "Configuration file do`s not present"


def test_notice_box_without_configuration_then_main_window():
    with harness.Display(wm=True) as display:
        disc = display.disc()                       # no Vq_Auto.ini
        program = display.start(disc, name="AUTORUN")
        box = program.wait_window(name="Autorun")   # caption = the application title
        copied = display.copy_box_text(box)
        assert "\nAutorun\n" in copied and f"\n{MISSING}\n" in copied, copied
        shot = display.screenshot(os.path.join(harness.ARTIFACTS, "notice_box.png"))
        # Centred on the screen, text no wider than half of it.
        box.refresh()
        assert abs((box.x + box.width / 2) - 512) <= 2, box
        assert box.width <= 512 + 100, box
        assert len(program.windows()) == 1, "the main window waits until the box is closed"
        print("screenshot:", shot.path)

        display.key("Return")
        main = harness.wait_for(lambda: [w for w in program.windows() if w.width == 637], what="the main window")[0]
        assert main.name == "Autorun"
        assert (main.width, main.height) == (637, 488), main
        assert program.running()


def test_error_box_in_the_creation_handler_then_the_window_comes_up():
    with harness.Display(wm=True) as display:
        disc = display.sample_disc()
        ini = os.path.join(disc.path, "Vq_Auto.ini")
        with open(ini) as f:
            text = f.read().replace("size=14", "size=12px", 1)
        disc.write("Vq_Auto.ini", text)
        program = display.start(disc, name="Menu.exe")
        box = program.wait_window(name="Menu")
        copied = display.copy_box_text(box)
        assert "\nMenu\n" in copied and "\n'12px' is not a valid integer value.\n" in copied, copied
        shot = display.screenshot(os.path.join(harness.ARTIFACTS, "error_box.png"))
        print("screenshot:", shot.path)
        display.key("Return")
        windows = harness.wait_for(lambda: [w.width for w in program.windows()] == [637] and program.windows(),
                                   what="the main window alone, the box gone")
        assert program.running(), windows


def test_long_box_text_wraps_within_half_the_screen():
    with harness.Display() as display:
        disc = display.sample_disc()
        long_name = "a-picture-file-name-that-goes-on-and-on " * 8
        with open(os.path.join(disc.path, "Vq_Auto.ini")) as f:
            text = f.read().replace("back=skin\\back.bmp", f"back=skin\\{long_name}.bmp", 1)
        disc.write("Vq_Auto.ini", text)
        program = display.start(disc, name="Menu")
        box = program.wait_window(name="Menu")
        # The box may be mapped before its text has been laid out on several lines.
        try:
            harness.wait_for(lambda: box.refresh().height > 120, what="the wrapped box")
        except harness.WaitTimeout:
            pass
        shot = display.screenshot(os.path.join(harness.ARTIFACTS, "long_box.png"))
        print("screenshot:", shot.path, box)
        # Text of at most 512 pixels, plus the icon and the margins.
        assert box.width <= 512 + 80, box
        assert box.height > 120, "the text was not wrapped onto several lines"


def test_close_from_window_manager_ends_with_exit_code_0():
    with harness.Display(wm=True) as display:
        program = display.start(display.sample_disc(), name="tovrin")
        main = program.wait_window(name="tovrin")
        # openbox: Alt+F4 closes the active window. Right after start the window
        # manager may not have made it active yet, so the key is sent again until
        # the program has ended.
        for _ in range(5):
            display.activate(main)
            display.key("alt+F4")
            try:
                code = program.wait_exit(timeout=3)
                break
            except harness.WaitTimeout:
                continue
        else:
            raise AssertionError("Alt+F4 did not end the program")
        assert code == 0


def test_end_of_session_signal_quits_with_exit_code_0():
    with harness.Display() as display:
        program = display.start(display.sample_disc(), name="tovrin")
        program.wait_window(name="tovrin")
        program.process.send_signal(harness.signal.SIGTERM)
        assert program.wait_exit(timeout=5) == 0


def test_an_end_signal_at_the_first_instant_ends_with_exit_code_0():
    # The signal is sent as soon as the process exists. Its starter holds the end
    # signals back, so the signal waits for the program's first instruction rather than
    # landing at a random moment of the dynamic loader's work before it (which no code
    # of the program can reach).
    ends = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)
    with harness.Display() as display:
        disc = display.sample_disc()
        path = os.path.join(disc.path, "first%d" % os.getpid())
        harness.shutil.copy2(harness.EXECUTABLE, path)
        for number in ends:
            process = subprocess.Popen([path], cwd=disc.path, env=display.env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       preexec_fn=lambda: signal.pthread_sigmask(signal.SIG_BLOCK, ends))
            try:
                harness.wait_for(lambda: os.path.exists(f"/proc/{process.pid}"), what="the process")
                process.send_signal(number)
                code = process.wait(timeout=30)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
            assert code == 0, (number, code)


def test_no_display_writes_the_report_to_stderr_and_exits_1():
    with harness.Display() as display:
        disc = display.disc(ini="[menu]\n")
        path = os.path.join(disc.path, "Menu.exe")
        harness.shutil.copy2(harness.EXECUTABLE, path)
        env = dict(display.env)
        env.pop("DISPLAY")
        result = subprocess.run([path], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                timeout=20)
        assert result.returncode == 1, (result.returncode, result.stderr)
        assert "Application Error: Exception" in result.stderr and "in module Menu.exe" in result.stderr, result.stderr


if __name__ == "__main__":
    harness.main([
        test_notice_box_without_configuration_then_main_window,
        test_error_box_in_the_creation_handler_then_the_window_comes_up,
        test_long_box_text_wraps_within_half_the_screen,
        test_close_from_window_manager_ends_with_exit_code_0,
        test_end_of_session_signal_quits_with_exit_code_0,
        test_an_end_signal_at_the_first_instant_ends_with_exit_code_0,
        test_no_display_writes_the_report_to_stderr_and_exits_1,
    ])
