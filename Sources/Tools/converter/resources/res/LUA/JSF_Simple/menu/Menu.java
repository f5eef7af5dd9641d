package menu;

public class Menu {
    // resource 15
}
