"""A configuration file that is no regular file cannot hang the start: a pipe or a
link to an endless device gives an error box naming the file within seconds, the
program stays responsive, and a kill while that box is open ends it with exit code 0."""

import os
import signal

import harness


def make_fifo(path):
    os.mkfifo(path)


def make_zero_link(path):
    os.symlink("/dev/zero", path)


def check_box_then_kill(make, signal_number):
    with harness.Display() as display:
        disc = display.disc()
        ini = os.path.join(disc.path, "Vq_Auto.ini")
        make(ini)
        program = display.start(disc, name="Stuck")
        box = program.wait_window(name="Stuck", timeout=15)
        # The box answers Ctrl+C: its loop runs, nothing blocks or spins.
        copied = display.copy_box_text(box)
        assert f'\nCannot open file "{ini}". Invalid argument.\n' in copied, copied
        shot = display.screenshot(os.path.join(harness.ARTIFACTS, f"not_a_file_{make.__name__}.png"))
        print("screenshot:", shot.path)
        assert program.running()
        program.process.send_signal(signal_number)
        assert program.wait_exit(timeout=10) == 0


def test_pipe_as_configuration_file():
    check_box_then_kill(make_fifo, signal.SIGTERM)


def test_link_to_dev_zero_as_configuration_file():
    check_box_then_kill(make_zero_link, signal.SIGTERM)


def test_interrupt_and_hangup_end_the_program_during_the_box():
    for number in (signal.SIGINT, signal.SIGHUP):
        check_box_then_kill(make_fifo, number)


if __name__ == "__main__":
    harness.main([
        test_pipe_as_configuration_file,
        test_link_to_dev_zero_as_configuration_file,
        test_interrupt_and_hangup_end_the_program_during_the_box,
    ])
