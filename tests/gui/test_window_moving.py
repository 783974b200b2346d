"""Real-window tests of moving and leaving the window: dragging by the title and the top
strip, a right-button drag, the close button's exit code, minimising and restoring."""

import harness
from action_window import PAGES, TITLE, WHITE, with_window
from discs import LIST


@with_window
def test_dragging_by_the_title_and_the_top_strip_follows_the_pointer_exactly(w):
    ox, oy = w.origin
    shot = w.shot()
    title = shot.bounding_box(ox + TITLE[0], oy + TITLE[1], 150, 30, WHITE, 10)
    assert title is not None, 'the title text is drawn'
    # The middle of the text's box lies inside the title label, above the top strip.
    grab = ((title[0] + title[2]) // 2 - ox, (title[1] + title[3]) // 2 - oy)
    for what, start, delta in (('title', grab, (37, 23)), ('top strip', (450, 70), (-61, 14)),
                               ('title again', grab, (-12, -40))):
        before = w.position()
        expected = (before[0] + delta[0], before[1] + delta[1])
        w.drag(start, delta, until=lambda: w.position() == expected)
        assert w.moved_to(expected) == expected, f'dragged by the {what} from {before} by {delta}: {w.position()}'

@with_window
def test_right_button_drag_does_not_move_the_window(w):
    before = w.position()
    w.drag((450, 70), (80, 50), button=3)
    expected = (before[0] + 5, before[1] + 6)
    w.drag((450, 70), (5, 6), until=lambda: w.position() == expected)  # moves by its own amount only
    assert w.moved_to(expected) == expected, w.position()

@with_window
def test_close_button_ends_the_program_with_exit_code_0(w):
    w.click_box('close')
    assert w.program.wait_exit(timeout=30) == 0

@with_window
def test_minimise_button_iconifies_and_restoring_keeps_selection_and_page(w):
    w.click_entry(1)
    w.wait_for_page(PAGES[1], 'the page of the second entry')
    w.click_box('min')
    harness.wait_for(w.window.iconified, timeout=30, what='the window iconified')
    w.display.activate(w.window)     # as a click on its taskbar button does
    harness.wait_for(lambda: not w.window.iconified(), timeout=30, what='the window restored')
    w.wait_for_page(PAGES[1], 'the page kept across minimising')
    w.keep('restored.png')
    ox, oy = w.origin
    shot = w.shot()
    x = ox + LIST[0] + LIST[2] - 20    # right of the captions: only the row's background
    marks = [shot.pixel(x, oy + y) for y in w.rows]
    assert marks[1] != WHITE, 'the second entry is still selected'
    assert [marks[0], marks[2], marks[3]] == [WHITE] * 3, marks


if __name__ == '__main__':
    harness.main([
        test_dragging_by_the_title_and_the_top_strip_follows_the_pointer_exactly,
        test_right_button_drag_does_not_move_the_window,
        test_close_button_ends_the_program_with_exit_code_0,
        test_minimise_button_iconifies_and_restoring_keeps_selection_and_page,
    ])
