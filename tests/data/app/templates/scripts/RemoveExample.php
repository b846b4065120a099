<?php
require __DIR__ . '/curator.php';
reply(['Removed' => 'Yes']);
