// Nothing of its own: the library under check is linked in whole around this file.
