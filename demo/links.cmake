add_dependencies(tvxdemo cdlaunch) # the cdlaunch step runs the program
