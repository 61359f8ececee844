# The key steps from the title screen to the picture question of the demo
# quiz BIOLOGY/CELLS (question 3 of the graded five), for the picture tests.
# Needs: keys NAME KEY... (send keys), text NAME TEXT (type text),
# expect NAME TEXT (wait until the screen shows it; may be a no-op sleep).

cells_to_picture_question() {  # NAME
  local s=$1
  expect $s "Windows 95? Press [F1]"
  keys $s Space
  expect $s "Welcome to 'Velmar Quiz'"
  keys $s Enter
  expect $s "BIOLOGY"
  keys $s Enter
  expect $s "CELLS"
  keys $s Enter
  expect $s "Enter password"
  text $s MITOSIS
  keys $s Enter
  expect $s "Press [F1] to begin."
  keys $s F1
  expect $s "Enter your name"
  text $s "SMITH, JO"
  keys $s Enter
  expect $s "Press any key to begin."
  keys $s Space
  expect $s "How much of the reading did you do before class?"
  keys $s 1 Escape
  expect $s "begin graded questions? Y-N"
  keys $s y
  expect $s "Press any key to begin."
  keys $s Space
  # The reading that comes before the graded questions.
  expect $s "Document viewer"
  keys $s Escape
  expect $s "QUEST.   1 OF   5"
  keys $s 2 NPage
  expect $s "QUEST.   2 OF   5"
  text $s cytoplasm
  keys $s Enter NPage
  expect $s "QUEST.   3 OF   5"
  expect $s "[F3] = Graphic"
}
