// Saving and reading what only Windows has.
