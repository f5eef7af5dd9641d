package menu;

public class MenuItem {
    // resource 14
}
