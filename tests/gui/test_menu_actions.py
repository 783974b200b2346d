"""Real-window tests of the menu actions: a click shows the entry's page, the run button
and a double click run its file (once, never through a shell), type-ahead selects."""

import os

import harness
from action_window import ENTRIES, PAGES, with_window
from discs import BOXES


@with_window
def test_clicking_an_entry_shows_its_page(w):
    for index in (2, 1, 3):
        w.click_entry(index)
        w.wait_for_page(PAGES[index], f'the page of {ENTRIES[index]}')
    assert w.runs() == 0, 'a single click runs nothing'

@with_window
def test_double_click_on_an_unselected_entry_shows_its_page_then_runs_its_file(w):
    w.click_entry(0, repeat=2)
    w.wait_for_page(PAGES[0], 'the page of the double-clicked entry')
    assert w.runs_after(1) == 1

@with_window
def test_run_button_runs_once_per_click_and_not_when_released_elsewhere(w):
    w.click_entry(0)
    w.wait_for_page(PAGES[0], 'the page of the first entry')
    w.click_box('open')
    assert w.runs_after(1) == 1, 'one click, one run'
    w.click_box('open', repeat=2)
    assert w.runs_after(2) == 2, 'a double click on the button runs once'
    left, top, width, height = BOXES['open']
    w.drag((left + width // 2, top + height // 2), (-200, 0))
    harness.let_double_click_lapse()  # the next click is no double click with the drag's press
    w.click_box('open')    # this run is the third only if the cancelled press ran nothing
    assert w.runs_after(3) == 3, 'pressed on the button and released elsewhere'

@with_window
def test_values_that_look_like_shell_commands_run_nothing(w):
    for index in (1, 2):
        w.click_entry(index)
        w.wait_for_page(PAGES[index], f'the page of {ENTRIES[index]}')
        w.click_box('open')
    w.click_entry(0)
    w.wait_for_page(PAGES[0], 'the page of the first entry')
    w.click_box('open')
    assert w.runs_after(1) == 1, 'only the plain entry ran the script'
    for path in w.injected:
        assert not os.path.exists(path), f'{path} was created'

@with_window
def test_typing_a_letter_selects_the_matching_entry_and_shows_its_page(w):
    w.click_entry(0)
    w.wait_for_page(PAGES[0], 'the page of the first entry')
    for key, index in (('c', 2), ('B', 1), ('d', 3)):
        harness.let_type_ahead_lapse()  # each letter starts a new prefix
        w.display.type(key)
        w.wait_for_page(PAGES[index], f'the page of {ENTRIES[index]} after typing {key}')


if __name__ == '__main__':
    harness.main([
        test_clicking_an_entry_shows_its_page,
        test_double_click_on_an_unselected_entry_shows_its_page_then_runs_its_file,
        test_run_button_runs_once_per_click_and_not_when_released_elsewhere,
        test_values_that_look_like_shell_commands_run_nothing,
        test_typing_a_letter_selects_the_matching_entry_and_shows_its_page,
    ])
